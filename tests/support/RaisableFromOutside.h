#pragma once
// Whether code at namespace scope, which owns no event, can fire an event of type `E` with `A...`.
// Access is checked where this concept is defined, so a friend-only Raise reads as false.
template <class E, class... A>
concept RaisableFromOutside = requires(const E& e, A... a) { e.Raise(a...); };
