#pragma once

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/ui/web_view.h"
#include "server_page_frames.h"

namespace kit {
class Image;
}  // namespace kit

namespace frontend {

class InputRouter;
class MainThreadGate;
class ScreenGallery;
class StatePublisher;

// The front end's HTTP side, on 127.0.0.1 only:
//   GET  /, /app.js, /style.css   the page (WebAssets)
//   GET  /fonts.css   the font table as the page's style sheet (FontTable)
//   GET  /fonts/FILE   a face of the font table by its file, from the fonts
//        folder (a collection's face alone); 404 for a file the table does
//        not name
//   GET  /api/state?since=N&epoch=E   the state once its version is newer than
//        N (a long poll of at most 20 s); a page of another run (epoch) gets
//        the current state at once
//   POST /api/input   an event (InputEvent) delivered on the main loop; the
//        answer (InputRouter's) comes once the loop's turn has ended, with
//        the state version that shows its effect
//   GET  /api/gallery   the gallery's screens
//   GET  /api/image?url=U   the bytes the client's image loader fetched from U
//   GET  /api/image?picture=K   a picture the client holds with its pixels,
//        by its key (kit::Image::pictureKey); under a lock, either way only a
//        picture the state shows (ScreenState::showsPicture,
//        showsPictureWithKey), any other answered as one the client lacks
//   GET  /api/image?resource=NAME   the bundle's file of a picture of the
//        image manifest, the @2x one where there is one; 404 for a name
//        the manifest does not know, one with "..", and one without a file
//   GET  /api/server-page?url=U&load=N   opens the frame of the page of the
//        client's server a shown web view holds at U as its load N
//        (kit::WebView::loadNumber): {"ok", "page"} with the frame's address
//        (ServerPageFrames, ServerPageLinks); 404 while no web view shows
//        that load. The page is fetched as the web view asked for it, once
//        per load, on the frames' own workers.
//   GET  /server-page/SECRET/page   the frame's page, written safe
//        (ServerPageDocument) and sent with a policy that lets it load
//        nothing, run nothing and send its forms only to its way back; only
//        while a web view the lock admits shows that load (as
//        /api/server-page asks), else 404 as for a frame never opened
//   GET|POST /server-page/SECRET/go/(link|form)/I   a link or form of a
//        frame's page, taken only as the navigation of a frame
//        (Sec-Fetch-Mode navigate, Sec-Fetch-Dest iframe) and followed by its
//        web view, as long as it shows that load, with the form's body and
//        type as the browser sent them; answers 204 (the browser's frame stays
//        as it is), 404 once the load is gone or while the lock does not
//        admit its web view (the way back is kept for after the lock), 413
//        for a body past the limit of a page
// /api/* answers only this server's own page: a request must name this
// server as its Host (127.0.0.1:PORT or localhost:PORT), come from no Origin
// or from http://<that Host>, not be one the browser says another site made
// (Sec-Fetch-Site cross-site or same-site), and send its input as
// application/json, so a page of another site in the same browser cannot
// tap, type or read.
// No answer may be shown in another site's frame (X-Frame-Options and the
// policy's frame-ancestors), read as another type than it is sent as
// (X-Content-Type-Options) or loaded by a page of another origin
// (Cross-Origin-Resource-Policy).
// Handlers run on the server's threads; everything they ask of the client
// goes through the gate to the main loop.
class FrontEndServer {
  public:
    FrontEndServer(StatePublisher& publisher, MainThreadGate& gate, InputRouter& router,
                   ScreenGallery& gallery);
    FrontEndServer(const FrontEndServer&) = delete;
    FrontEndServer& operator=(const FrontEndServer&) = delete;

    // Binds 127.0.0.1:port (0 for any free port); the port bound, or -1.
    int bind(int port);
    // Serves until stop() (from any thread); false when it could not serve.
    bool listen();
    void stop();

    // The body of /api/state: {"epoch", "version", "state"}.
    static std::string stateBody(std::uint64_t epoch, std::uint64_t version, const std::string& state);
    // The picture type of the bytes by their signature (PNG, JPEG, GIF).
    static std::string imageType(const std::string& bytes);
    // The file /api/image?resource=NAME serves for `image`, the manifest's
    // picture of that name: its own, found in `folder` (the bundle's images
    // folder) and nowhere else; nullopt when there is none. It asks the
    // disk, so never on the main loop.
    static std::optional<std::filesystem::path> resourcePictureFile(const kit::Image& image,
                                                                    const std::filesystem::path& folder);

  private:
    struct Refusal {
        int status;
        std::string reason;
    };

    void route();
    // Why a request to /api/* is not this server's own page's, or nothing.
    std::optional<Refusal> crossSiteRefusal(const httplib::Request& request) const;
    bool isOwnHost(const std::string& host) const;
    void serveResource(const std::string& name, httplib::Response& response);
    void serveFace(const std::string& file, httplib::Response& response);
    void serveServerPage(const std::string& url, std::uint64_t load, httplib::Response& response);
    void serveServerPageFrame(const httplib::Request& request, const std::string& secret,
                              httplib::Response& response);
    // Whether a web view the lock admits shows the load of the frame
    // `secret` (ServerPages::shownPage), asked on the main loop; nothing
    // when the loop did not answer in time.
    std::optional<bool> showsFrameLoad(const std::string& secret);
    void followServerPageLink(const httplib::Request& request, const std::string& body,
                              httplib::Response& response);
    const std::string& fontsCss();

    StatePublisher& publisher_;
    MainThreadGate& gate_;
    InputRouter& router_;
    ScreenGallery& gallery_;
    // Tells this run's pages from those of an earlier one.
    std::uint64_t epoch_;
    // Set by bind(), before the server's threads start.
    int port_ = -1;
    httplib::Server http_;
    ServerPageFrames serverPageFrames_;
    // Made at the first request: it reads every face's file for its weight.
    std::once_flag fontsCssMade_;
    std::string fontsCss_;
};

}  // namespace frontend
