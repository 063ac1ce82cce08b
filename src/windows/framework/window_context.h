// What an editor window sees of the program: the session, the one door for a change, the
// request port, the views registry, the keyboard player and its keys, the bank catalogue, the
// host that shows the other windows and the clipboards. Nothing else: a window never reaches
// the ports, the files or the start-up, so a test builds windows on these few pieces alone.
#pragma once

#include <memory>

namespace quillon {

class BankCatalogue;
class CopyPaste;
class Engine;
class KeyboardPlayer;
class ParamEditor;
class PlayerKeys;
class QtViews;
class Session;
class WindowHost;

struct WindowContext {
  Session& session;
  // The request port: requests, queued operations, the system select, user-memory writes.
  Engine& engine;
  // The one door for a change.
  ParamEditor& params;
  QtViews& views;
  KeyboardPlayer& player;
  PlayerKeys& keys;
  // The bank catalogue once it is built (null before).
  std::unique_ptr<BankCatalogue>& catalogue;
  // Shows, hides and switches the windows by their identity.
  WindowHost& host;
  // Copy and paste: the clipboards' operations and the edit menus' entries.
  CopyPaste& clipboard;

  PlayerKeys& playerKeys() const { return keys; }
};

}  // namespace quillon
