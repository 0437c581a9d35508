! CHARACTER results built from ACHAR of a loop-varying code: the byte
! conversions of one value, one of them kept in memory, under register
! pressure of the loop (allocatable, assumed-shape and array-constructor
! forms).
module narrowing_spill_m
  implicit none
contains
  function words(m) result(r)
    integer, intent(in) :: m
    character(len=3), allocatable :: r(:)
    integer :: i
    allocate(r(m))
    do i = 1, m
      r(i) = achar(96 + i) // achar(96 + i) // '!'
    end do
  end function
  subroutine fill(r, m)
    integer, intent(in) :: m
    character(len=2) :: r(:)
    integer :: i
    do i = 1, m
      r(i) = achar(96 + i) // achar(96 + i)
    end do
  end subroutine
  function pair(k) result(s)
    integer, intent(in) :: k
    character(len=3) :: s
    s = achar(96 + k) // achar(96 + k) // '!'
  end function
end module
program narrowing_spill
  use narrowing_spill_m
  implicit none
  character(len=3) :: w(6)
  character(len=2) :: v(4)
  integer :: k
  w = "---"
  w(1:3) = words(3)
  print *, w
  print *, words(3)
  call fill(v, 4)
  print '(4a)', v
  print '(3a)', (/ (pair(k), k = 1, 3) /)
end program
