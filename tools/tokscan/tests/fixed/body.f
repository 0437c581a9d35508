      REAL*8 HX
      X=1; REAL*8 HABCDEFGH
      DATA X/5HHELLO/
      X10 = 2
      Y = 1 2 3
      Z = 1.5E10
      K = 123$
