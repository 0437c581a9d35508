module poly_eval_kinds
  implicit none
  integer, parameter :: sp = kind(1.0), dp = kind(1.0d0)
  interface horner
    module procedure horner_sp, horner_dp
  end interface horner
contains
  pure function horner_sp(c, x) result(y)
    real(sp), intent(in) :: c(0:), x
    real(sp) :: y
    integer :: i
    y = 0.0_sp
    do i = ubound(c, 1), 0, -1
      y = y*x + c(i)
    end do
  end function horner_sp
  pure function horner_dp(c, x) result(y)
    real(dp), intent(in) :: c(0:), x
    real(dp) :: y
    integer :: i
    y = 0.0_dp
    do i = ubound(c, 1), 0, -1
      y = y*x + c(i)
    end do
  end function horner_dp
end module poly_eval_kinds
