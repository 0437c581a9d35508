! Array constant actuals (-Ha): a named constant or a constructor of
! constants smaller than the dummy is reported (316), a larger one is not.
program checks_constant_actuals
  implicit none
  integer, parameter :: k3(3) = (/ 1, 2, 3 /)
  integer, parameter :: k6(6) = (/ 1, 2, 3, 4, 5, 6 /)
  call takes_five(k3)
  call takes_five(k6)
  call takes_five((/ 7, 8 /))
  call takes_five((/ 1, 2, 3, 4, 5, 6, 7 /))
  print *, 'done'
end program checks_constant_actuals

subroutine takes_five(x)
  integer, intent(in) :: x(5)
  print *, 'five', x(1)
end subroutine takes_five
