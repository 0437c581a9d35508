! FUNCTIONs with ENTRY whose array results take their bounds from the
! dummies: each entry's result has the extents of its own dummies; results
! of the same shape are one variable, defined under either name.
program entry_adjustable_results
  interface
    function vals(n)
      integer :: n
      integer :: vals(n)
    end function
    function twos(n)
      integer :: n
      integer :: twos(n)
    end function
    function scaled(a, n)
      integer :: n
      real :: a(n), scaled(n)
    end function
    function shifted(n, a)
      integer :: n
      real :: a(n), shifted(n)
    end function
    function grid(m, n)
      integer :: m, n
      integer :: grid(m, n)
    end function
    function flipped(n, m)
      integer :: m, n
      integer :: flipped(m, n)
    end function
    function ones(n)
      integer :: n, ones(n)
    end function
    function fives(n)
      integer :: n, fives(n)
    end function
  end interface
  real :: x(3) = (/ 1.5, 2.5, 3.5 /)
  integer :: k(2, 3)
  write (*, '(4i4)') vals(4)
  write (*, '(5i4)') twos(5)
  write (*, '(2i4)') size(vals(7)), sum(twos(3))
  write (*, '(3f6.2)') scaled(x, 3)
  write (*, '(3f6.2)') shifted(3, x)
  k = grid(2, 3)
  write (*, '(6i4)') k
  k = flipped(3, 2)
  write (*, '(6i4)') k
  write (*, '(2i4)') shape(flipped(4, 1))
  write (*, '(3i4)') ones(3), fives(2)
end program

function vals(n)
  integer :: n, i
  integer :: vals(n), twos(n)
  vals = (/ (i, i = 1, n) /)
  return
entry twos(n)
  twos = 2
end function

function scaled(a, n)
  integer :: n
  real :: a(n), scaled(n), shifted(n)
  scaled = a * 2.0
  return
entry shifted(n, a)
  shifted = a + 1.0
end function

function grid(m, n)
  integer :: m, n, i, j
  integer :: grid(m, n), flipped(m, n)
  do j = 1, n
    do i = 1, m
      grid(i, j) = 10 * i + j
    end do
  end do
  return
entry flipped(n, m)
  do j = 1, n
    do i = 1, m
      flipped(i, j) = -(10 * i + j)
    end do
  end do
end function

function ones(n)
  integer :: n
  integer :: ones(n), fives(n)
  ones = 1
  return
entry fives(n)
  ones = 5
end function
