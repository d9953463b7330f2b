// Makes the configuration assets known to content by name.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterVocabularyTypes(engine::TypeRegistry& types);
