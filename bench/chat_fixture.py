"""A heavy chat-like single-page app for the benchmarks, served on distinct loopback addresses.

The page is one HTML document of about 650 KB: a generated script bundle (a component library of
a few hundred functions) and an embedded conversation archive, which it renders into a sidebar of
conversations and a message list of some thousands of nodes. Its timers behave like a busy chat:
every 2 s the unread count changes, in the title and the app badge, and a message is appended;
every 5 s a notification arrives. `?quiet=1` turns every timer off, for idle measurements;
`?animate=1` adds a typing indicator that animates without end, so the page draws a frame at every
refresh of the display, as a page with an animation in sight does.

Each service gets its own address (127.0.0.2, 127.0.0.3, ...), so each is its own site for the
engines' process models, the way real services on different domains are.
"""
import http.server
import random
import threading

CONVERSATIONS = 50
MESSAGES_PER_CONVERSATION = 50
COMPONENTS = 360

WORDS = ("meeting tomorrow lunch invoice draft review photo weekend project call later thanks "
         "sounds good shipping release budget slides notes agenda coffee train delayed office "
         "deadline update quick question link attached sure maybe tonight morning").split()


def _sentence(rng, low, high):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high))).capitalize() + "."


def _archive(rng):
    rows = []
    for c in range(CONVERSATIONS):
        messages = []
        for m in range(MESSAGES_PER_CONVERSATION):
            text = _sentence(rng, 4, 28)
            messages.append(f'{{"id":{c * 1000 + m},"from":"Person {rng.randint(1, 400)}",'
                            f'"at":{1700000000 + m * 97},"text":"{text}","reactions":{rng.randint(0, 3)}}}')
        rows.append(f'{{"id":{c},"name":"Conversation {c + 1}","unread":{rng.randint(0, 4)},'
                    f'"messages":[{",".join(messages)}]}}')
    return "[" + ",\n".join(rows) + "]"


def _bundle(rng):
    # Plausible framework code: many small components, each with a render function and some
    # helpers, so the engine parses and compiles a script of realistic size.
    parts = []
    for i in range(COMPONENTS):
        tag = rng.choice(("div", "span", "section", "li", "button"))
        parts.append(f"""
function component{i}(props, children) {{
  const el = document.createElement("{tag}");
  el.className = "c{i % 40} " + (props && props.active ? "active" : "idle");
  if (props && props.label) el.setAttribute("aria-label", String(props.label).slice(0, 80));
  const key = "k{i}-" + (props && props.id !== undefined ? props.id : "x");
  el.dataset.key = key;
  for (const child of children || []) el.appendChild(typeof child === "string" ? document.createTextNode(child) : child);
  return el;
}}
function format{i}(value) {{
  const n = Number(value) || 0;
  const units = ["", "k", "M"];
  let u = 0, v = n;
  while (v >= 1000 && u < units.length - 1) {{ v /= 1000; u++; }}
  return (Math.round(v * 10) / 10) + units[u] + " {rng.choice(WORDS)}";
}}
registry.set("component{i}", {{ render: component{i}, format: format{i}, weight: {rng.randint(1, 99)} }});""")
    return "const registry = new Map();" + "".join(parts)


_APP = r"""
const archive = JSON.parse(document.getElementById("archive").textContent);
const query = new URLSearchParams(location.search);
const quiet = query.has("quiet");
const sidebar = document.getElementById("sidebar");
const list = document.getElementById("messages");
let unread = 0;

function messageNode(m) {
  const row = document.createElement("li");
  row.className = "message";
  const avatar = document.createElement("span");
  avatar.className = "avatar";
  avatar.textContent = m.from.slice(-2);
  const head = document.createElement("div");
  head.className = "head";
  const name = document.createElement("b");
  name.textContent = m.from;
  const time = document.createElement("time");
  time.textContent = new Date(m.at * 1000).toISOString().slice(11, 16);
  head.append(name, time);
  const text = document.createElement("p");
  text.textContent = m.text;
  const reactions = document.createElement("div");
  reactions.className = "reactions";
  for (let i = 0; i < m.reactions; i++) reactions.appendChild(document.createElement("i"));
  row.append(avatar, head, text, reactions);
  return row;
}

for (const c of archive) {
  const item = document.createElement("li");
  item.className = "conversation";
  const last = c.messages[c.messages.length - 1];
  item.append(document.createTextNode(c.name), document.createElement("br"),
              document.createTextNode(last.text.slice(0, 40)));
  if (c.unread) {
    const badge = document.createElement("span");
    badge.className = "unread";
    badge.textContent = c.unread;
    item.appendChild(badge);
  }
  sidebar.appendChild(item);
}
// The open conversation shows the recent history of several threads, as a long channel does.
for (const c of archive.slice(0, 12)) for (const m of c.messages) list.appendChild(messageNode(m));

function tick() {
  unread = (unread % 9) + 1;
  document.title = "(" + unread + ") Chat";
  navigator.setAppBadge(unread);
  const m = archive[unread].messages[unread];
  list.appendChild(messageNode({ ...m, at: Math.floor(Date.now() / 1000) }));
  if (list.childElementCount > 900) list.firstElementChild.remove();
}
function notify() {
  const m = archive[(unread * 7) % archive.length].messages[unread];
  new Notification(m.from, { body: m.text });
}
if (query.has("animate")) {
  const typing = document.createElement("div");
  typing.className = "typing";
  for (let i = 0; i < 3; i++) typing.appendChild(document.createElement("i"));
  document.body.appendChild(typing);
}
if (!quiet) {
  // Services start at different moments, so their events do not arrive in lock step.
  setTimeout(() => { setInterval(tick, 2000); }, Math.random() * 2000);
  setTimeout(() => { setInterval(notify, 5000); }, Math.random() * 5000);
}
"""

_STYLE = """
body { margin: 0; display: flex; font: 14px sans-serif; height: 100vh; }
#sidebar { width: 260px; overflow: auto; margin: 0; padding: 0; list-style: none; border-right: 1px solid #ccc; }
.conversation { padding: 8px; border-bottom: 1px solid #eee; position: relative; }
.unread { position: absolute; right: 8px; top: 8px; background: #25d366; color: white; border-radius: 9px;
  padding: 0 6px; }
#messages { flex: 1; overflow: auto; margin: 0; padding: 8px; list-style: none; }
.message { display: grid; grid-template-columns: 36px 1fr; gap: 2px 8px; padding: 4px 0; }
.avatar { grid-row: span 3; width: 32px; height: 32px; border-radius: 16px; background: #8b5cf6; color: white;
  text-align: center; line-height: 32px; }
.head time { color: #888; margin-left: 6px; }
.message p { margin: 0; }
.typing { position: fixed; right: 24px; bottom: 16px; padding: 8px 12px; background: #eee; border-radius: 14px; }
.typing i { display: inline-block; width: 8px; height: 8px; margin: 0 2px; background: #888; border-radius: 4px;
  animation: typing 0.9s infinite ease-in-out; }
.typing i:nth-child(2) { animation-delay: 0.15s; }
.typing i:nth-child(3) { animation-delay: 0.3s; }
@keyframes typing { 50% { transform: translateY(-6px); opacity: 0.4; } }
.reactions i { display: inline-block; width: 12px; height: 12px; background: #fd0; border-radius: 6px;
  margin-right: 2px; }
"""


def page_bytes(background=None):
    """The page; `background`, a CSS colour, paints its body, for benchmarks that look for the page by its pixels."""
    rng = random.Random(15)
    style = _STYLE + (f"body {{ background: {background}; }}" if background else "")
    return (f"""<!doctype html><html><head><meta charset="utf-8"><title>Chat</title>
<style>{style}</style></head><body><ul id="sidebar"></ul><ul id="messages"></ul>
<script type="application/json" id="archive">{_archive(rng)}</script>
<script>{_bundle(rng)}</script><script>{_APP}</script></body></html>""").encode()


class _Handler(http.server.BaseHTTPRequestHandler):
    page = b""

    def do_GET(self):
        if self.path.startswith("/favicon"):
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(self.page)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(self.page)

    def log_message(self, *args):
        pass


class LoopbackSites:
    """Serves the page on `count` loopback addresses, one site per service; a context manager."""

    def __init__(self, count, background=None):
        _Handler.page = page_bytes(background)
        self.page = _Handler.page
        self.servers = []
        for i in range(count):
            server = http.server.ThreadingHTTPServer((f"127.0.0.{i + 2}", 0), _Handler)
            threading.Thread(target=server.serve_forever, daemon=True).start()
            self.servers.append(server)

    def urls(self, query=""):
        return [f"http://{s.server_address[0]}:{s.server_address[1]}/chat{query}" for s in self.servers]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for server in self.servers:
            server.shutdown()
            server.server_close()


if __name__ == "__main__":
    body = page_bytes()
    print(f"{len(body) / 1024:.0f} KiB")
