# The fit that doe_custom_mixture_amount.out must show: a custom mixture design whose amount is in a
# column (10 or 20, proportions in the components), analysed as a mixture amount experiment: the
# quadratic mixture model crossed with the amount centred on the mean of its distinct values.
# Rscript doe_custom_mixture_amount_r.R
A <- c(0.6,0.2,0.2,0.4,0.4,0.2,0.6,0.2,0.2,0.4,0.4,0.2,0.34,0.34,0.34)
B <- c(0.2,0.6,0.2,0.4,0.2,0.4,0.2,0.6,0.2,0.4,0.2,0.4,0.33,0.33,0.33)
C <- 1 - A - B
Y <- c(5.1,6.3,4.2,5.6,5.9,4.8,7.6,8.1,6.0,7.7,7.2,6.9,5.4,7.3,5.7)
Am <- c(10,10,10,10,10,10,20,20,20,20,20,20,10,20,10)
T <- Am - 15
f <- lm(Y ~ 0 + A + B + C + A:B + A:C + B:C + A:T + B:T + C:T + A:B:T + A:C:T + B:C:T)
print(round(summary(f)$coefficients[,1:2],4)); cat("S =", round(summary(f)$sigma,5), "\n")
# R 4.x prints (Estimate, Std. Error):
# A       3.4061  0.6654    A:T     0.7152  0.1331
# B      11.1574  0.6694    B:T    -0.0349  0.1339
# C       1.1574  0.6694    C:T     0.3651  0.1339
# A:B    -2.9731  2.4413    A:B:T  -0.1430  0.4883
# A:C    20.7769  2.4413    A:C:T  -2.1430  0.4883
# B:C    -7.3557  2.4636    B:C:T   0.7329  0.4927
# S = 0.12297
