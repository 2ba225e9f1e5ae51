// The start-up survey of the scenery files in DirPath: the largest static (.SC1) and
// dynamic (.DY1) file, as text for the panel and as the first STATIC and DYNAMIC values.
#pragma once

namespace keldar {

// Sets LargestStaticText, LargestDynamicText, StaticMemory and DynamicMemory.
void SurveySceneryFiles();

}  // namespace keldar
