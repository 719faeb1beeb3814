#include "graph/requests/annotation_state.h"

AnnotationState g_Annotation;
