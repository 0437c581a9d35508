! SELECTED_REAL_KIND given OPTIONAL dummies: an absent one counts as not
! written, a present one is read at its own kind.
module m_srk_optional
  implicit none
contains
  integer function srk(p, r)
    integer, intent(in), optional :: p, r
    srk = selected_real_kind(p, r)
  end function
  integer function srk_small(p, r)
    integer(1), intent(in), optional :: p
    integer(8), intent(in), optional :: r
    srk_small = selected_real_kind(p, r)
  end function
  integer function srk_r(r)
    integer(2), intent(in), optional :: r
    srk_r = selected_real_kind(6, r)
  end function
end module

program selected_real_kind_optional
  use m_srk_optional
  implicit none
  integer :: n
  n = 6
  print '(6i4)', srk(n, 30), srk(16, 5000), srk(34, 5000), srk(7, 37), srk(34, 10), srk(6, 300)
  print '(6i4)', srk(6), srk(7), srk(34), srk(r=37), srk(r=308), srk(r=5000)
  print '(6i4)', srk_small(6_1), srk_small(r=400_8), srk_small(7_1, 10_8), srk_small(r=-5_8), srk_small(34_1)
  print '(3i4)', srk_r(), srk_r(38_2), srk_r(5000_2)
end program
