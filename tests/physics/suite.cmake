# The touch tests compare the engine's overlap answers with Bullet's own.
target_link_libraries(${target} PRIVATE PkgConfig::BULLET)
