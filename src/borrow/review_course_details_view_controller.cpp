#include "borrow/review_course_details_view_controller.h"

namespace mw {

ReviewCourseDetailsViewController::~ReviewCourseDetailsViewController() = default;

}  // namespace mw
