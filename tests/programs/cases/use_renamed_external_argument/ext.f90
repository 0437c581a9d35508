real function ext_sq(x)
  real, intent(in) :: x
  ext_sq = x*x
end function
subroutine ext_show(k)
  integer, intent(in) :: k
  print '(a,i0)', 'ext_show ', k
end subroutine
subroutine ext_show_r(x)
  real, intent(in) :: x
  print '(a,f6.2)', 'ext_show_r ', x
end subroutine
