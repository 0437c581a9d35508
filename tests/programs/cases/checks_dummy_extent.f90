! A dummy array sized by its actual (-Has): an element beyond the usable
! part of the actual is reported, an element inside it is not; an element
! actual leaves the rest of its array usable. Each read beyond the actual
! reads the next member of the COMMON block.
program checks_dummy_extent
  implicit none
  real :: a(10), after(2)
  common /r/ a, after
  integer :: i
  do i = 1, 10
    a(i) = real(i)
  end do
  after = (/ 11.0, 12.0 /)
  call last(a, 10)
  call last(a, 11)
  call last(a(5), 6)
  call last(a(5), 7)
end program checks_dummy_extent

subroutine last(b, n)
  implicit none
  integer :: n
  real :: b(*)
  print *, n, b(n)
end subroutine last
