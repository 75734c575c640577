/*
 * Defines the collection view's destructor out of line, in one place.
 */
#include "kit/ui/collection_view.h"

namespace kit {

CollectionView::~CollectionView() = default;

}  // namespace kit
