#include "front_end_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "ascii_case.h"
#include "font_table.h"
#include "input_event.h"
#include "input_router.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/files.h"
#include "kit/foundation/json.h"
#include "kit/net/http_response.h"
#include "kit/ui/image.h"
#include "kit/ui/screen_lock.h"
#include "kit/widgets/image_loader.h"
#include "main_thread_gate.h"
#include "net/server_settings.h"
#include "screen_gallery.h"
#include "screen_state.h"
#include "server_pages.h"
#include "state_publisher.h"
#include "web_assets.h"

namespace frontend {

namespace {

constexpr auto kLongPoll = std::chrono::seconds(20);
// How long an input's answer waits for the end of the turn it ran in.
constexpr auto kTurnWait = std::chrono::seconds(5);
constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kNotFoundText = "not found";
constexpr const char* kPlainText = "text/plain; charset=utf-8";

std::uint64_t numberParameter(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) return 0;
    const std::string text = request.get_param_value(name);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void sendJson(httplib::Response& response, const kit::Json& body, int status = 200) {
    response.status = status;
    // Texts of screens and replies can hold bytes that are not UTF-8.
    response.set_content(kit::jsonText(body), kJson);
}

void busy(httplib::Response& response) {
    sendJson(response, {{"ok", false}, {"error", "the client did not answer in time"}}, 503);
}

// What came of a way back of a frame asked of its web view.
enum class WayBack { Followed, Locked, Gone };

// The body of a form sent from a server page is passed on whole up to this size.
constexpr std::size_t kServerPageLimit = 4 * 1024 * 1024;

// The body of a form as the browser sent it; nothing past kServerPageLimit.
// httplib takes a multipart body apart into its fields before a handler sees
// it and has no way back to its bytes (a reader asked for them throws), yet
// the server must get them as they were sent, boundary and all: the body is
// read with its type out of httplib's sight, and the type put back after.
std::optional<std::string> sentBody(const httplib::Request& request, const httplib::ContentReader& reader) {
    // The request is httplib's own of this exchange, handed over as const.
    auto& headers = const_cast<httplib::Headers&>(request.headers);
    std::vector<httplib::Headers::node_type> types;
    while (auto type = headers.extract("Content-Type")) types.push_back(std::move(type));
    std::string body;
    const bool whole = reader([&body](const char* data, std::size_t length) {
        if (length > kServerPageLimit - body.size()) return false;
        body.append(data, length);
        return true;
    });
    for (auto& type : types) headers.insert(std::move(type));
    if (!whole) return std::nullopt;
    return body;
}

}  // namespace

FrontEndServer::FrontEndServer(StatePublisher& publisher, MainThreadGate& gate, InputRouter& router,
                               ScreenGallery& gallery)
    : publisher_(publisher),
      gate_(gate),
      router_(router),
      gallery_(gallery),
      epoch_(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count())),
      serverPageFrames_([this](const std::string& from, const std::string& to, std::uint64_t load) {
          gate_.call<bool>([from, to, load] {
              return ServerPages::follow(from, kit::WebRequest(to), kit::WebViewNavigationType::Other,
                                         mw::serverBaseAddress(), load);
          });
      }) {
    route();
}

int FrontEndServer::bind(int port) {
    if (port == 0) {
        port_ = http_.bind_to_any_port("127.0.0.1");
    } else {
        port_ = http_.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    return port_;
}

bool FrontEndServer::listen() {
    return http_.listen_after_bind();
}

void FrontEndServer::stop() {
    // A request waiting for a frame's page would hold the server's stop up
    // to the page's deadline.
    serverPageFrames_.stop();
    http_.stop();
}

std::string FrontEndServer::stateBody(std::uint64_t epoch, std::uint64_t version, const std::string& state) {
    // The state is already JSON text; it goes in as it is.
    return "{\"epoch\":" + std::to_string(epoch) + ",\"version\":" + std::to_string(version) +
           ",\"state\":" + (state.empty() ? std::string("null") : state) + "}";
}

std::string FrontEndServer::imageType(const std::string& bytes) {
    if (bytes.starts_with("\x89PNG")) return "image/png";
    if (bytes.starts_with("\xff\xd8")) return "image/jpeg";
    if (bytes.starts_with("GIF8")) return "image/gif";
    return "application/octet-stream";
}

bool FrontEndServer::isOwnHost(const std::string& host) const {
    const std::string port = ":" + std::to_string(port_);
    if (host == "127.0.0.1" + port || host == "localhost" + port) return true;
    // A browser leaves the default port out of Host.
    return port_ == 80 && (host == "127.0.0.1" || host == "localhost");
}

std::optional<FrontEndServer::Refusal> FrontEndServer::crossSiteRefusal(
    const httplib::Request& request) const {
    // A name of the attacker's that resolves to 127.0.0.1 makes its page
    // same-origin with us in the browser; only the Host tells it apart.
    const std::string host = asciiLowered(request.get_header_value("Host"));
    if (!isOwnHost(host)) {
        return Refusal{403, "refused: /api answers only at 127.0.0.1:" + std::to_string(port_) +
                                " or localhost:" + std::to_string(port_) + ", not at Host \"" + host + "\""};
    }
    // A browser names the page's origin on a POST and on a fetch from
    // another site; a same-origin read may come without one.
    if (request.has_header("Origin")) {
        const std::string origin = asciiLowered(request.get_header_value("Origin"));
        if (origin != "http://" + host) {
            return Refusal{403, "refused: a page of another origin (" + origin + ") may not use /api"};
        }
    }
    // A picture, a link or a form of another site asks with no Origin; the
    // browser still says where the request comes from. Our own page's are
    // same-origin, and one a person makes (an address typed) comes from
    // none.
    const std::string site = asciiLowered(request.get_header_value("Sec-Fetch-Site"));
    if (site == "cross-site" || site == "same-site") {
        return Refusal{
            403, "refused: a request another site made (Sec-Fetch-Site: " + site + ") may not use /api"};
    }
    // A form or a text body leaves another site's page without the browser
    // asking us first; JSON does not.
    if (request.method == "POST") {
        const std::string type = request.get_header_value("Content-Type");
        if (kit::mimeTypeOf(type) != "application/json") {
            return Refusal{415, "refused: input must be sent as application/json, not \"" + type + "\""};
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FrontEndServer::resourcePictureFile(
    const kit::Image& image, const std::filesystem::path& folder) {
    // Only pictures of the manifest: kit gives no file for a name that would
    // step out of the pictures' folder.
    if (!image.isResource()) return std::nullopt;
    auto file = image.resourceFile();
    if (!file) return std::nullopt;
    // A link inside the folder may not lead elsewhere either.
    std::error_code folderError;
    std::error_code fileError;
    const auto canonicalFolder = std::filesystem::weakly_canonical(folder, folderError);
    const auto resolved = std::filesystem::weakly_canonical(*file, fileError);
    if (folderError || fileError) return std::nullopt;
    const auto inside =
        std::mismatch(canonicalFolder.begin(), canonicalFolder.end(), resolved.begin(), resolved.end());
    if (inside.first != canonicalFolder.end()) return std::nullopt;
    return resolved;
}

void FrontEndServer::serveResource(const std::string& name, httplib::Response& response) {
    // The loop only looks the name up: the disk is asked here, on the
    // server's thread, where a slow one holds no turn.
    const auto found =
        gate_.call<std::pair<std::shared_ptr<const kit::Image>, std::filesystem::path>>([name] {
            return std::make_pair(kit::Image::named(name), kit::Bundle::main().resourcePath() / "images");
        });
    if (!found) return busy(response);
    const auto& [image, folder] = *found;
    const auto file = image ? resourcePictureFile(*image, folder) : std::nullopt;
    const std::optional<std::string> bytes = file ? kit::files::readFile(*file) : std::nullopt;
    if (!bytes) {
        sendJson(response, {{"ok", false}, {"error", "no picture of the client's resources has that name"}},
                 404);
        return;
    }
    response.set_header("Cache-Control", "max-age=3600");
    response.set_content(*bytes, imageType(*bytes).c_str());
}

const std::string& FrontEndServer::fontsCss() {
    std::call_once(fontsCssMade_, [this] { fontsCss_ = FontTable::shared().css(FontTable::folder()); });
    return fontsCss_;
}

void FrontEndServer::serveFace(const std::string& file, httplib::Response& response) {
    const auto* face = FontTable::shared().faceWithFile(file);
    auto served = face ? FontTable::servedFace(*face, FontTable::folder()) : std::nullopt;
    if (!served) {
        response.status = 404;
        response.set_content(kNotFoundText, kPlainText);
        return;
    }
    // A face changes only with the build; the page need not ask again.
    response.set_header("Cache-Control", "max-age=86400");
    const char* type = served->stretchAt(0).starts_with("OTTO") ? "font/otf" : "font/ttf";
    const std::size_t size = served->size();
    // Sent from the file's pages as they lie, a stretch at a time.
    response.set_content_provider(size, type,
                                  [served = std::make_shared<const ServedFace>(std::move(*served))](
                                      std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      const std::string_view stretch =
                                          served->stretchAt(offset).substr(0, length);
                                      return !stretch.empty() && sink.write(stretch.data(), stretch.size());
                                  });
}

void FrontEndServer::serveServerPage(const std::string& url, std::uint64_t load,
                                     httplib::Response& response) {
    // Only a page the phone shows is passed on: the front end is no way
    // into the server for anything else. Only the load the browser's frame
    // was made for, too: a later load of the same address is another page,
    // which the browser shows in a frame of its own.
    struct Shown {
        kit::WebRequest request;
        std::optional<std::string> text;
        std::string server;
    };
    const auto shown = gate_.call<std::optional<Shown>>([url, load]() -> std::optional<Shown> {
        const std::string server = mw::serverBaseAddress();
        const auto page = ServerPages::shownPage(url, server, load);
        if (!page) return std::nullopt;
        return Shown{page->request(), page->htmlString(), server};
    });
    if (!shown) return busy(response);
    if (!*shown) {
        sendJson(response, {{"ok", false}, {"error", "no web view shows that page"}}, 404);
        return;
    }
    const Shown& page = **shown;
    const std::string secret =
        page.text ? serverPageFrames_.openText(load, *page.text, page.request.url, page.server)
                  : serverPageFrames_.open(url, load, page.request, page.server);
    response.set_header("Cache-Control", "no-store");
    sendJson(response, {{"ok", true}, {"page", ServerPageLinks::pagePath(secret)}});
}

void FrontEndServer::serveServerPageFrame(const httplib::Request& request, const std::string& secret,
                                          httplib::Response& response) {
    const std::string host = asciiLowered(request.get_header_value("Host"));
    if (!isOwnHost(host)) {
        response.status = 403;
        return;
    }
    const std::string own = "http://" + host;
    auto answer = serverPageFrames_.page(secret);
    if (answer.status != 404) {
        // Asked as the page leaves, however long its fetch took: a frame
        // opened before a lock came up would otherwise show the session's
        // page under it. Answered as a frame never opened, until the lock
        // lets the owner in again to the web view still showing that load.
        const auto shown = showsFrameLoad(secret);
        if (!shown)
            answer = {503, {}};
        else if (!*shown)
            answer = {404, {}};
    }
    response.status = answer.status;
    response.set_header("Cache-Control", "no-store");
    response.set_header("Referrer-Policy", "no-referrer");
    // The page is the server's, written safe, and held to it again by the
    // browser: it loads nothing (its pictures come inside it), runs nothing,
    // sends its forms only to its own way back and stays in a sandbox even
    // when opened on its own. Only the front end's page may frame it.
    response.headers.erase("Content-Security-Policy");
    response.headers.erase("X-Frame-Options");
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; img-src data:; style-src 'unsafe-inline'; form-action " + own +
                            ServerPageLinks::wayBackPath(secret) + "; base-uri 'none'; frame-ancestors " +
                            own + "; sandbox allow-forms");
    response.set_header("X-Frame-Options", "SAMEORIGIN");
    response.set_content(answer.html, "text/html; charset=utf-8");
}

std::optional<bool> FrontEndServer::showsFrameLoad(const std::string& secret) {
    const auto shown = serverPageFrames_.pageLoad(secret);
    if (!shown) return false;
    return gate_.call<bool>([shown = *shown] {
        return ServerPages::shownPage(shown.url, mw::serverBaseAddress(), shown.load) != nullptr;
    });
}

void FrontEndServer::followServerPageLink(const httplib::Request& request, const std::string& body,
                                          httplib::Response& response) {
    if (!isOwnHost(asciiLowered(request.get_header_value("Host")))) {
        response.status = 403;
        return;
    }
    // Only the frame's own navigation, by the browser's word: a picture, a
    // fetch or another window of any site asking for the address is refused.
    if (request.get_header_value("Sec-Fetch-Mode") != "navigate" ||
        request.get_header_value("Sec-Fetch-Dest") != "iframe") {
        response.status = 403;
        return;
    }
    const auto way = ServerPageLinks::parse(request.path);
    const auto query = request.target.find('?');
    const auto navigation =
        way ? serverPageFrames_.navigation(
                  *way, request.method,
                  query == std::string::npos ? std::string() : request.target.substr(query + 1), body,
                  request.get_header_value("Content-Type"))
            : std::nullopt;
    if (!navigation) {
        response.status = 404;
        return;
    }
    const auto followed = gate_.call<WayBack>([navigation = *navigation] {
        if (ServerPages::follow(navigation.from, navigation.request, navigation.type, mw::serverBaseAddress(),
                                navigation.load))
            return WayBack::Followed;
        // The page may be one of the session's screens under the lock, and
        // still there once the owner is let in.
        return kit::ScreenLock::shared().isEngaged() ? WayBack::Locked : WayBack::Gone;
    });
    if (!followed) {
        response.status = 503;
        return;
    }
    if (*followed == WayBack::Gone) {
        // The web view shows another load: this frame's links lead nowhere now.
        serverPageFrames_.forget(way->secret);
    }
    if (*followed != WayBack::Followed) {
        response.status = 404;
        return;
    }
    // No content: the browser's frame keeps the page it shows; the phone's
    // next state shows where the link led, if it led anywhere.
    response.status = 204;
}

void FrontEndServer::route() {
    // Each small reply leaves at once (see the stand-in server: without it a
    // kept-alive connection stalls about 40 ms a reply).
    http_.set_tcp_nodelay(true);
    http_.set_socket_options([](socket_t socket) {
        int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    });

    // Every answer, the page's and the refusals' alike: another site must not
    // lay the live phone in a frame under buttons of its own, where a click
    // meant for its page would tap the client; nor take an answer in as a
    // resource of its own (a picture, a script read for what it holds), nor
    // have the browser read one as another type than it is sent as.
    http_.set_default_headers({{"X-Frame-Options", "DENY"},
                               {"Content-Security-Policy", "frame-ancestors 'none'"},
                               {"X-Content-Type-Options", "nosniff"},
                               {"Cross-Origin-Resource-Policy", "same-origin"}});

    // Before any handler, so a refused input never reaches the main loop.
    http_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (!request.path.starts_with("/api/")) return httplib::Server::HandlerResponse::Unhandled;
        const auto refusal = crossSiteRefusal(request);
        if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
        sendJson(response, {{"ok", false}, {"error", refusal->reason}}, refusal->status);
        return httplib::Server::HandlerResponse::Handled;
    });

    http_.Get("/api/state", [this](const httplib::Request& request, httplib::Response& response) {
        std::uint64_t since = numberParameter(request, "since");
        if (numberParameter(request, "epoch") != epoch_) since = 0;
        const auto snapshot = publisher_.waitNewer(since, kLongPoll);
        response.set_header("Cache-Control", "no-store");
        response.set_content(stateBody(epoch_, snapshot.version, snapshot.state), kJson);
    });

    http_.Post("/api/input", [this](const httplib::Request& request, httplib::Response& response) {
        const auto parsed = InputEvent::parse(request.body);
        if (const auto* problem = std::get_if<std::string>(&parsed)) {
            sendJson(response, {{"ok", false}, {"error", *problem}}, 400);
            return;
        }
        const InputEvent& event = std::get<InputEvent>(parsed);
        // Shared with the work, which may still run after a call that gave up.
        auto turn = std::make_shared<std::uint64_t>(0);
        std::optional<kit::Json> result;
        try {
            result = gate_.call<kit::Json>([this, turn, event] {
                *turn = publisher_.turns();
                return router_.apply(event);
            });
        } catch (const std::exception& error) {
            sendJson(response, {{"ok", false}, {"error", std::string("the client threw: ") + error.what()}},
                     500);
            return;
        }
        if (!result) return busy(response);
        (*result)["version"] = publisher_.waitTurnAfter(*turn, kTurnWait);
        sendJson(response, *result);
    });

    http_.Get("/api/gallery", [this](const httplib::Request&, httplib::Response& response) {
        const auto list = gate_.call<kit::Json>([this] { return gallery_.list(); });
        if (!list) return busy(response);
        sendJson(response, *list);
    });

    http_.Get("/api/image", [this](const httplib::Request& request, httplib::Response& response) {
        if (request.has_param("resource"))
            return serveResource(request.get_param_value("resource"), response);
        const std::string url = request.get_param_value("url");
        const std::string picture = request.get_param_value("picture");
        // A picture the image loader fetched, by its address, or one the
        // client holds with its pixels (a decoded captcha), by its key.
        // Under a lock only what the page is shown, whichever way it is
        // asked for, and anything else as though there were no such picture.
        const auto bytes =
            gate_.call<std::optional<std::string>>([url, picture]() -> std::optional<std::string> {
                const bool locked = kit::ScreenLock::shared().isEngaged();
                if (picture.empty()) {
                    if (locked && !ScreenState::showsPicture(url)) return std::nullopt;
                    return kit::ImageLoader::imageData(url);
                }
                if (locked && !ScreenState::showsPictureWithKey(picture)) return std::nullopt;
                const auto image = kit::Image::findPicture(picture);
                return image ? image->fileData() : std::nullopt;
            });
        if (!bytes) return busy(response);
        if (!*bytes) {
            sendJson(response, {{"ok", false}, {"error", "no picture fetched from that address"}}, 404);
            return;
        }
        response.set_header("Cache-Control", "max-age=3600");
        response.set_content(**bytes, imageType(**bytes).c_str());
    });

    http_.Get("/api/server-page", [this](const httplib::Request& request, httplib::Response& response) {
        serveServerPage(request.get_param_value("url"), numberParameter(request, "load"), response);
    });

    http_.Get(R"(/server-page/([0-9a-f]+)/page)",
              [this](const httplib::Request& request, httplib::Response& response) {
                  serveServerPageFrame(request, request.matches[1], response);
              });
    http_.Get(R"(/server-page/[0-9a-f]+/go/.*)",
              [this](const httplib::Request& request, httplib::Response& response) {
                  followServerPageLink(request, request.body, response);
              });
    http_.Post(R"(/server-page/[0-9a-f]+/go/.*)",
               [this](const httplib::Request& request, httplib::Response& response,
                      const httplib::ContentReader& reader) {
                   const auto body = sentBody(request, reader);
                   if (!body) {
                       response.status = 413;
                       // What is left of the body is still on the way: the connection
                       // cannot carry another request.
                       response.set_header("Connection", "close");
                       return;
                   }
                   followServerPageLink(request, *body, response);
               });

    http_.Get("/fonts.css", [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-cache");
        response.set_content(fontsCss(), "text/css; charset=utf-8");
    });

    http_.Get(R"(/fonts/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        serveFace(request.matches[1], response);
    });

    http_.Get(R"(/[^/]*)", [](const httplib::Request& request, httplib::Response& response) {
        const auto file = WebAssets::find(request.path);
        if (!file) {
            response.status = 404;
            response.set_content(kNotFoundText, kPlainText);
            return;
        }
        response.set_header("Cache-Control", "no-cache");
        response.set_content(std::string(file->content),
                             std::string(WebAssets::contentType(file->path)).c_str());
    });
}

}  // namespace frontend
