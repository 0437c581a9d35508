! A module whose procedures' bounds and lengths read its own PUBLIC
! variables.
module base_counts
  implicit none
  integer :: nb = 2, kb = 3
contains
  function bf() result(r)
    integer :: r(nb)
    integer :: i
    r = (/ (i * i, i = 1, nb) /)
  end function bf
  function bc(s) result(r)
    character(len=*), intent(in) :: s
    character(len=kb + len(s)) :: r
    r = repeat('-', kb) // s
  end function bc
end module base_counts
