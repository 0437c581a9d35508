! -Ha compares the size of an explicit-shape or adjustable dummy with that
! of a whole assumed-shape dummy passed on to it (through its contiguous
! copy): calls that fit draw nothing, each call whose actual is smaller
! than the dummy is reported; an assumed-size dummy gets the copy's size
! for -Hs (its last element is in range). An OPTIONAL one is compared when
! present; a derived-type one is compared by its components (1561).
module shapes
  type pair
    integer :: k
    real :: r
  end type pair
  type swapped
    real :: r
    integer :: k
  end type swapped
end module shapes
subroutine ten(y)
  real :: y(10)
  print '(a,f6.1)', 'ten', y(1)
end subroutine ten
subroutine grid(y)
  real :: y(2, 3)
  print '(a,f6.1)', 'grid', y(2, 1)
end subroutine grid
subroutine sized(y, n)
  integer :: n
  real :: y(n)
  print '(a,i3,f6.1)', 'sized', n, y(n)
end subroutine sized
subroutine words(s)
  character(len=4) :: s(3)
  print '(a,1x,a)', 'words', s(1)
end subroutine words
subroutine pairs(y)
  use shapes
  type(swapped) :: y(2)
  print '(a,i2)', 'pairs', size(y)
end subroutine pairs
subroutine rest(y, n)
  integer :: n
  real :: y(*)
  print '(a,f6.1)', 'rest', y(n)
end subroutine rest
module passers
  use shapes
contains
  subroutine pass_one(x)
    real :: x(:)
    call ten(x)
    call sized(x, size(x))
    call rest(x, size(x))
  end subroutine pass_one
  subroutine pass_two(x)
    real :: x(:, :)
    call grid(x)
  end subroutine pass_two
  subroutine pass_words(s)
    character(len=*) :: s(:)
    call words(s)
  end subroutine pass_words
  subroutine pass_pairs(x)
    type(pair) :: x(:)
    call pairs(x)
  end subroutine pass_pairs
  subroutine pass_maybe(x)
    real, optional :: x(:)
    if (present(x)) call ten(x)
  end subroutine pass_maybe
end module passers
program checks_assumed_shape_passed_on
  use passers
  implicit none
  real :: a(12), b(4, 4)
  character(len=4) :: c(6)
  type(pair) :: d(3)
  integer :: i
  a = (/ (real(i), i = 1, 12) /)
  b = reshape((/ (real(i), i = 1, 16) /), (/ 4, 4 /))
  c = (/ 'abcd', 'efgh', 'ijkl', 'mnop', 'qrst', 'uvwx' /)
  call pass_one(a)
  call pass_one(a(1:12:2))
  call pass_two(b(1:2, 2:4))
  call pass_two(b(2:3, 1:2))
  call pass_words(c(2:6:2))
  call pass_words(c(1:2))
  d = pair(1, 2.5)
  call pass_pairs(d)
  call pass_maybe()
  call pass_maybe(a(3:12))
  call pass_maybe(a(3:11))
end program checks_assumed_shape_passed_on
