module logops
  implicit none
  interface operator(+)
    module procedure lor
  end interface
  interface operator(.not.)
    module procedure inot
  end interface
  interface operator(.and.)
    module procedure iand_count
  end interface
  interface operator(//)
    module procedure icat
  end interface
  interface operator(*)
    module procedure repeat_str
  end interface
  interface operator(==)
    module procedure leq
  end interface
contains
  elemental logical function lor(a, b)
    logical, intent(in) :: a, b
    lor = a .neqv. b
  end function lor
  elemental integer function inot(i)
    integer, intent(in) :: i
    inot = -i
  end function inot
  integer function iand_count(i, j)
    integer, intent(in) :: i, j
    iand_count = popcnt_(iand(i, j))
  end function iand_count
  integer function popcnt_(i)
    integer, intent(in) :: i
    integer :: k
    popcnt_ = 0
    do k = 0, bit_size(i) - 1
      if (btest(i, k)) popcnt_ = popcnt_ + 1
    end do
  end function popcnt_
  function icat(i, j) result(k)
    integer, intent(in) :: i, j
    integer :: k
    k = i * 10**(int(log10(real(max(j, 1)))) + 1) + j
  end function icat
  function repeat_str(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=len(s) * max(n, 0)) :: r
    r = repeat(s, max(n, 0))
  end function repeat_str
  elemental logical function leq(a, b)
    logical, intent(in) :: a, b
    leq = a .eqv. b
  end function leq
end module logops
program op1
  use logops
  implicit none
  logical :: a(4) = (/ .true., .false., .true., .false. /), b(4) = (/ .true., .true., .false., .false. /)
  integer :: i
  write(*,'(4l2)') a + b
  write(*,'(4l2)') a == b
  write(*,'(3i5)') .not. 5, .not. (/ 1, -2 /)
  write(*,'(i5)') 12 .and. 10
  write(*,'(i8)') 12 // 345
  write(*,'(a,"|")') 'ab' * 3
  i = 2
  write(*,'(a,"|")') '-' * i // '+' * 0 // '='
  write(*,'(l2)') .not. (3 > 2)
end program op1
