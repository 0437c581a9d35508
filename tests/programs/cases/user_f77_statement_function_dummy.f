C     ARRAYS WHOSE DIMENSION STATEMENT WAS FORGOTTEN: THE FIRST
C     ASSIGNMENT TO EACH HAS THE FORM OF A STATEMENT FUNCTION
C     (LAST UNITS: OTHER NAMES A STATEMENT FUNCTION CANNOT TAKE)
      PROGRAM SFDUM
      DIMENSION X(3)
      DATA X /3*0.0/
      CALL SETX(X, 2)
      CALL APPLY(SQ, 2.0, R)
      WRITE (6,*) X, R, FVAL(2)
      END
      SUBROUTINE SETX(A, I)
      A(I) = 5.0
      END
      SUBROUTINE APPLY(F, X, R)
      REAL F
      F(Y) = Y + 1.0
      G(Y) = 2.0 * Y
      R = G(X)
      END
      REAL FUNCTION SQ(X)
      SQ = X * X
      END
      SUBROUTINE SETC(I)
      COMMON /C/ B
      B(I) = 1.0
      END
      SUBROUTINE SETD(I)
      DATA D /1.0/
      D(I) = 2.0
      END
      FUNCTION FVAL(I)
      FVAL(I) = 5.0
      END
      SUBROUTINE OTHERS(I)
      EXTERNAL E
      DIMENSION W(2)
      EQUIVALENCE (V, W(1))
      NAMELIST /NL/ U
      E(X) = X
      V(X) = X
      U(X) = X
      H(X) = X
      H(X) = -X
      OTHERS(X) = X
      END
      SUBROUTINE LATER(I)
      PARAMETER (P = 1.0)
      F(X) = G(X) + SIN(Y)
      P(X) = X
      G(X) = X
      Y(X) = X
      END
