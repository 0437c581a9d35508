      A = 1                                                             DROPPED
      B = 2 ! comment                                                   'DROPPED
      C = 3                                                             9
