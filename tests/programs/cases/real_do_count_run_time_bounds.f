C     REAL DO loops whose bounds and step are known only at run time run
C     as many times as the same loops with constant bounds: the count
C     (end - start + step) / step is computed in the DO variable's kind.
      PROGRAM RDC
      REAL A(6), B(6), C(6)
      DOUBLE PRECISION P, Q, H, D
      DATA A /0.0, 0.0, 1.0, 0.3, -1.0, 2.0/
      DATA B /1.0, 0.7, 0.0, 0.0, 1.0, 1.0/
      DATA C /0.1, 0.1, -0.1, -0.1, 0.3, 0.25/
      DATA P, Q, H /0.0D0, 0.7D0, 0.1D0/
      DO 20 K = 1, 6
        N = 0
        DO 10 X = A(K), B(K), C(K)
          N = N + 1
   10   CONTINUE
        PRINT *, K, N
   20 CONTINUE
      N = 0
      DO 30 X = 0.0, 1.0, 0.1
        N = N + 1
   30 CONTINUE
      M = 0
      DO 40 D = P, Q, H
        M = M + 1
   40 CONTINUE
      PRINT *, N, M
      END
