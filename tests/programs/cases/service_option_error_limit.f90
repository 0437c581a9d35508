! Run-time options e5 and m6: the fifth error ends the program and the
! messages go to unit 6 (without their traceback, which errset turns off).
program service_option_error_limit
  real(16) :: q
  integer :: i
  call errset(228, 0, 0, 1, 0, 0)
  do i = 1, 8
    q = -real(i, 16)
    q = sqrt(q)
    print *, 'after', i
  end do
end program
