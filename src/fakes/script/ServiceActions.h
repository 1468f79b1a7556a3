#pragma once
/// Script actions of the headless runner that drive the fake services, so a
/// script can play the online and advert paths with no network:
///
///   {"at":5,"do":"http","body":"2024-05-01/12:30:00"}           (or "error":"...", optional "status")
///   {"at":5,"do":"backend","request":"session","player_id":42}  (request: session, name, submit, list, rank;
///                                                                "success": false or "error": "..." to fail)
///   {"at":5,"do":"backend","request":"list","entries":[{"rank":1,"name":"Ann","score":40,"member_id":"7"}]}
///   {"at":5,"do":"ads","listener":"complete","state":"SKIPPED"} (listener: initialized, init_failed, loaded,
///                                                                failed, start, click, complete,
///                                                                show_failed)
///   {"at":0,"do":"device","iphone":true}
///   {"at":9,"do":"record"}                                      (adds what the fakes recorded to the
///   outputs)
///
/// Each answer goes to the oldest waiting request of its kind, or to the next one made, and reaches the game
/// at the start of the following frame. Unknown fields and values of the wrong kind are errors.

namespace orbit {

class HeadlessRunner;

/// Adds the actions http, backend, ads, device and record. A runner has them only when added: the programs
/// and tests that play with the fakes add them after making the runner.
void addServiceActions(HeadlessRunner& runner);

} // namespace orbit
