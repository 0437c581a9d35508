! A namelist group after a unit the compiler refused names its own
! entities: its items were taken from the last unit's, whose storage the
! new unit's entities had taken (the compiler stopped with SIGSEGV).
subroutine show(k, x)
  namelist /nl/ k, m
end subroutine show
  integer, intent(in) :: n
  real, intent(in) :: a(n)
  integer :: i
  integer, intent(in) :: k
  character(len=*), intent(out) :: s
end subroutine to_text
integer function parse(s)
  character(len=*), intent(in) :: s
end function parse
subroutine named(k)
  namelist /nl/ k, m
