! Alternate returns taken through a dummy procedure.
subroutine pick(i, *, *)
  integer :: i
  return 2**(i - 1)
end subroutine

subroutine through(reader, i, res)
  external :: reader
  integer :: i
  character(5) :: res
  call reader(i, *1, *2)
  res = "none"
  return
1 res = "one"
  return
2 res = "two"
end subroutine

program altreturn_dummy
  external :: pick
  character(5) :: res
  integer :: i
  do i = 0, 3
    call through(pick, i, res)
    print '(i2,1x,a)', i, res
  end do
end program
