program char_array_intrinsic_lengths
  ! LEN of array function results, and the array intrinsics of CHARACTER
  ! arrays whose length is known only at run time (substrings of a
  ! variable length).
  implicit none
  integer :: a(5) = (/ 1, 2, 3, 4, 5 /)
  character(len=4) :: words(4) = (/ 'pqr ', 'xyz ', 'abc ', 'mno ' /)
  print '(2i4)', len(labels(a(1:3))), len(labels(a(3:5)))
  call lengths(words, 3)
  call lengths(words, 0)
  call lengths(words, 2)
contains
  function labels(x)
    integer, intent(in) :: x(3)
    character(len=4) :: labels(3)
    integer :: i
    do i = 1, 3
      write (labels(i), '(a, i3)') 'n', x(i)
    end do
  end function labels
  subroutine lengths(s, n)
    character(len=*), intent(in) :: s(:)
    integer, intent(in) :: n
    character(len=4) :: m
    logical :: k(4)
    k = .true.
    k(2) = .false.
    print '(i2, 1x, 4a4)', size(pack(s(:)(1:n), k)), pack(s(:)(1:n), k)
    print '(a4, a4, a4, i2)', maxval(s(:)(1:n)), minval(s(:)(1:n)), maxval(s(2:3)(1:n)), len(maxval(s(:)(1:n)))
    m = minval(s(:)(1:n), mask=k)
    print '(3a4)', m, maxval(s(:)(1:n), mask=.not. k), '|'
    print '(4a4)', cshift(s(:)(1:n), 1)
    print '(4a4)', eoshift(s(:)(1:n), -1, boundary=s(1)(1:n))
    if (n > 0) print '(6a4)', spread(s(1)(1:n), 1, 2), transpose(reshape(s(:)(1:n), (/ 2, 2 /)))
    print '(4a4)', maxval(reshape(s(:)(1:n), (/ 2, 2 /)), dim=1), minval(reshape(s(:)(2:n), (/ 2, 2 /)), dim=2)
  end subroutine lengths
end program char_array_intrinsic_lengths
