program free_form_blank_in_constant
  integer :: k
  real :: y
  logical :: l = .true.
  real*8 d1
  character*4 e2
  k = 1 0
  y = 2.5 e1
  d1 = 1.5d0; e2 = 'ab'
  print *, k, y, l, d1, e2
  print *, ( 1.5 , 2.0 ), 1 .eq. 2, 3_4 + 1, 2.5e1
end program
