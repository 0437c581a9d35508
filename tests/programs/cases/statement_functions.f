C     Statement functions: nested references, intrinsics inside, INTEGER
C     and CHARACTER forms, two references in one statement, actuals that
C     are array elements and expressions, dummies that shadow variables
C     of the unit.
      PROGRAM SF
      REAL X, Y, F, G, V(3)
      INTEGER I, K, M(3)
      CHARACTER*4 S
      CHARACTER*6 CC
      CHARACTER*2 T
      F(X) = X*2.0 + 1.0
      G(X,Y) = SQRT(F(X)**2 + Y) - ABS(Y)
      K(I) = MOD(I,3) + I/2
      CC(S) = S // 'xy'
      X = 100.0
      I = -7
      T = 'ab'
      V(2) = 1.5
      M(2) = 11
      WRITE (*, '(2F8.3,I4,1X,A)') F(2.0), G(2.0, -16.0), K(5), CC(T)
      WRITE (*, '(F8.3,I4,1X,A,1X,A)') F(X) + F(1.0), K(I), CC('q'),
     &    CC(T)//CC('cd')
      WRITE (*, '(2F8.3,2I4)') F(V(2)), G(V(2)+1.0, 0.0), K(M(2)),
     &    K(M(2)-I)
      WRITE (*, '(F6.1,I4,1X,A)') X, I, T
      END
