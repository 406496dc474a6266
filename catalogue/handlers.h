// Registration of the lineup catalogue's handlers, one routine per source file.
#pragma once

namespace tangxi {

void RegisterLineupListHandlers();
void RegisterLineupPageHandlers();
void RegisterItemChartHandlers();
void RegisterShopOddsHandlers();

}  // namespace tangxi
