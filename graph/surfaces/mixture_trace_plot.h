// The Trace command's drawing: the response trace plot of a fitted mixture model. Each
// component's curve shows the fitted response as the blend moves from the reference blend along
// that component's trace direction (Cox's: the other components keep their ratios to each other;
// Piepel's: their shares above their lower bounds keep their ratios), plotted against the change
// in the component's proportion, within the constrained region. The curves take the CURVE
// element's line types and colours, one entry per component; a key names the components.
#pragma once

void mDrawMixtureTrace();
