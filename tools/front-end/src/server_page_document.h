#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// A page of the client's server, parsed (libxml2's HTML parser, never the
// network) and written out again from an allow-list, so nothing of it can
// reach another host, run, or carry a link or form past the way back.
//
// The browser shows what written() gives in a frame of the front end's own
// address under a strict Content-Security-Policy; what the policy cannot
// see, this keeps out: elements that load, run, navigate or hide markup
// (script, frames, plug-ins, media, SVG and MathML, templates), every
// attribute that is not plain presentation or a form control's, and every
// address. A link or a form names only its number, so the page's style
// sheets, which may still read attributes, find nothing of where it leads.
class ServerPageDocument {
  public:
    // `html` as the server sent it; `pageUrl` the page's own address (links,
    // forms and pictures are resolved against it; a <base> is ignored);
    // `charset` the charset of the answer's Content-Type, "" when none was given.
    ServerPageDocument(std::string_view html, const std::string& pageUrl, const std::string& charset = "");
    ~ServerPageDocument();
    ServerPageDocument(const ServerPageDocument&) = delete;
    ServerPageDocument& operator=(const ServerPageDocument&) = delete;
    ServerPageDocument(ServerPageDocument&&) noexcept;
    ServerPageDocument& operator=(ServerPageDocument&&) noexcept;

    // Whether the page was left unread: bytes in a charset the front end
    // does not parse (UTF-16, UTF-32, UTF-7: they could hide what is checked
    // before the parse), or a tag of more attributes than any page needs,
    // which would hold the parser for minutes. Nothing of it is written.
    bool refused() const { return refused_; }

    // Where each link leads, absolute, in document order: the i-th link is
    // written with href="go/link/<i>" (relative: the frame's own address
    // supplies the rest, so no attribute carries anything secret).
    const std::vector<std::string>& links() const { return links_; }
    // Each form's action, absolute (the page's own address for a form
    // without one), in document order: written with action="go/form/<i>".
    // Its method is kept as written (GET unless POST); its enctype kept when it is
    // application/x-www-form-urlencoded, multipart/form-data or text/plain.
    const std::vector<std::string>& forms() const { return forms_; }
    // The distinct absolute addresses of the pictures the page names (img src),
    // in order of first use.
    const std::vector<std::string>& pictures() const { return pictures_; }

    // The page written out as UTF-8 HTML5 (with "<!DOCTYPE html>"): each
    // picture's src is `pictureSources[i]` for pictures()[i] (data: addresses
    // of the bytes fetched through the client); a picture whose source is
    // missing or empty is written without a src.
    std::string written(const std::vector<std::string>& pictureSources) const;

  private:
    bool refused_ = false;
    std::vector<std::string> links_;
    std::vector<std::string> forms_;
    std::vector<std::string> pictures_;
    // The page as written, but for the pictures' sources: the head's
    // elements, the body's attributes, and the body in parts between which
    // the pictures' sources go, `bodyParts_[i]` before the source of
    // pictures()[pictureAt_[i]] (so there is one more part than
    // pictures written).
    std::string head_;
    std::string bodyAttributes_;
    std::vector<std::string> bodyParts_;
    std::vector<std::size_t> pictureAt_;
};

}  // namespace frontend
