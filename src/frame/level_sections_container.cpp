#include "frame/level_sections_container.h"

#include "engine/log.h"

engine::TemplateRef LevelSectionsContainer::GetLevelTemplateByIndex(int index) {
    // A negative index is as far outside the section as one past its end.
    if (index < 0 || index >= LevelsCount()) {
        engine::Log::Error("Index out of range!!! - " + name);
        return nullptr;
    }
    currentSectionIndex_ = index;
    return levelObjs_[static_cast<size_t>(index)];
}
