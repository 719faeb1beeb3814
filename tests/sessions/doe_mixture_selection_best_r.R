# Reference for doe_mixture_selection_best.ksx: at each step that enters a term, the t value (and
# its p value) of every candidate term added by lm to the model before the step; the term entered
# has the smallest p value, the best alternatives are the next ones.
x1 <- c(1,0,0,.5,.5,0,.333333333333333,.666666666666667,.166666666666667,.166666666666667,1,0,0,.333333333333333)
x2 <- c(0,1,0,.5,0,.5,.333333333333333,.166666666666667,.666666666666667,.166666666666667,0,1,0,.333333333333333)
x3 <- 1 - x1 - x2
y <- c(11.37,13.28,7.58,13.25,8.72,14.53,12.85,11.53,14.43,10.02,10.63,14.66,9.11,11.79)
cand <- list("Sand*Silt" = x1*x2, "Sand*Clay" = x1*x3, "Silt*Clay" = x2*x3, "Sand*Silt*Clay" = x1*x2*x3)
base <- cbind(x1, x2, x3)
for (step in 1:4) {
  if (length(cand) == 0) break
  tp <- t(sapply(cand, function(z) {
    s <- summary(lm(y ~ 0 + cbind(base, z)))$coefficients
    s[nrow(s), 3:4]
  }))
  tp <- tp[order(tp[, 2]), , drop = FALSE]
  cat("Step", step, "\n"); print(round(tp, 3))
  base <- cbind(base, cand[[rownames(tp)[1]]]); cand[[rownames(tp)[1]]] <- NULL
}
