      INTEGER RECURSIVE FUNCTION FACT(N) RESULT(R)
      INTEGER N
      ENTRY E2(N)
      END FUNCTION FACT
      REAL*8 FUNCTION G(X)
      END
      FUNCTION H(X)
      H = X
      END
      MODULE M
      INTERFACE OPERATOR(.X.)
      MODULE PROCEDURE A, B
      END INTERFACE
      INTERFACE OPERATOR(/)
      END INTERFACE
      INTERFACE OPERATOR(//)
      END INTERFACE
      CONTAINS
      RECURSIVE SUBROUTINE S(A)
      END SUBROUTINE S
      END MODULE M
      PROGRAM P
      USE M, ONLY: A => B
      USE M
      X = 5_4 + 1_'AB' + 5_K + 1 E5 + Z'1F' + B'0102'
      C = (1.0, -2)
      A = (/ 1, 2 /)
      L = .TRUE. .AND. .MYOP. .A1.
      END
