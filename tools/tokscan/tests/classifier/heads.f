   10 CONTINUE
      X = 1;  ;Y = 2
CHPF$ INDEPENDENT
$ INTRINSIC SIN
      OUTER: DO I = 1, 2
      END DO OUTER
      A = (/ 1, 2 /)
      C = ( 1.0, -2 )
      CHARACTER*8, B
      IF (L) X = 1
      END
