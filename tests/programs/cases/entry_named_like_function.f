C     An ENTRY of a function may not take the function's own name.
      PROGRAM MAIN
      REAL HALF, TWICE
      WRITE(*,*) HALF(4.0), TWICE(4.0)
      END
      REAL FUNCTION HALF(X)
      REAL X, TWICE
      HALF = X / 2.0
      RETURN
      ENTRY TWICE(X)
      TWICE = X * 2.0
      RETURN
      ENTRY HALF(X)
      HALF = X * 0.5
      END
