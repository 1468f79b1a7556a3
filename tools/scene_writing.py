"""Small helpers that write the scene files' objects and components as the engine's loader reads them."""


def obj(name, *, tag=None, layer=None, active=None, position=None, rotation=None, scale=None, components=None,
        children=None, digits=4):
    """One scene object; positions are rounded to `digits` decimals so the files stay readable."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, digits) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    """One component: its type and its fields by name."""
    c = {"type": type_name}
    c.update(fields)
    return c
