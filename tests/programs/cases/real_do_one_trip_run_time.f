C     At -X6 a REAL DO loop whose bounds are known only at run time runs
C     at least once; otherwise its count is (end - start + step) / step.
      PROGRAM RDOT
      REAL A(4), B(4), C(4)
      DOUBLE PRECISION P, Q, H
      DATA A /0.0, 2.0, 1.0, 0.0/
      DATA B /1.0, 1.0, 0.0, 0.7/
      DATA C /0.25, 0.25, -0.5, 0.1/
      DATA P, Q, H /1.0D0, 0.0D0, 0.5D0/
      DO 20 K = 1, 4
        N = 0
        DO 10 X = A(K), B(K), C(K)
          N = N + 1
   10   CONTINUE
        PRINT *, K, N, X
   20 CONTINUE
      M = 0
      DO 30 D = P, Q, H
        M = M + 1
   30 CONTINUE
      PRINT *, M, D
      END
