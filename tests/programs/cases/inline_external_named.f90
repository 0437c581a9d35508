! -x with a name expands the external function of that name only; the
! other external function, defined before the caller too, keeps its calls.
integer function twice(k)
  implicit none
  integer, intent(in) :: k
  twice = 2 * k
end function twice

integer function thrice(k)
  implicit none
  integer, intent(in) :: k
  thrice = 3 * k
end function thrice

program inline_external_named
  implicit none
  integer :: i, s, t, twice, thrice
  s = 0
  t = 0
  do i = 1, 10
    s = s + twice(i)
    t = t + thrice(i)
  end do
  print '(a, 2i6)', 'sums', s, t
end program inline_external_named
