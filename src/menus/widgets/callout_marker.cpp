/*
 * Shows or hides its object by a saved mark, when told to refresh.
 */
#include "menus/widgets/callout_marker.h"

#include "data/save/save_load_manager.h"

namespace Uvro {

void CalloutMarkerUI::RefreshState() { SetActive(SaveLoadManager::Instance->GetCalloutMark(markerID)); }

}  // namespace Uvro
