module mhg_x
  interface g
    module procedure g_loc
  end interface
contains
  subroutine g_loc(i)
    integer, intent(in) :: i
    print '(a,i0)', 'local ', i
  end subroutine
end module
module mhg_y
  interface g
    module procedure g_host
  end interface
  interface g
    module procedure g_real
  end interface
contains
  subroutine g_host(i)
    integer, intent(in) :: i
    print '(a,i0)', 'host ', i
  end subroutine
  subroutine g_real(r)
    real, intent(in) :: r
    print '(a,f4.1)', 'host real ', r
  end subroutine
  subroutine inside()
    use mhg_x
    call g(1)
    call g(2.0)
  end subroutine
end module
module mhg_fa
  interface twice
    module procedure twice_i
  end interface
contains
  integer function twice_i(i)
    integer, intent(in) :: i
    twice_i = 2 * i
  end function
end module
module mhg_fb
  interface twice
    module procedure twice_r
  end interface
  interface twice
    module procedure twice_c
  end interface
contains
  real function twice_r(r)
    real, intent(in) :: r
    twice_r = 2 * r
  end function
  function twice_c(c)
    character(len=*), intent(in) :: c
    character(len=2*len(c)) :: twice_c
    twice_c = c // c
  end function
  subroutine inside()
    use mhg_fa
    print '(i0,1x,f5.1,1x,a)', twice(3), twice(1.5), twice('ab')
  end subroutine
end module
program module_host_generic_fallback
  use mhg_y
  call inside()
  call g(3)
  call sub()
  call run_functions()
contains
  subroutine sub()
    use mhg_x
    call g(4)
    call g(5.0)
  end subroutine
end program
subroutine run_functions()
  use mhg_fb
  call inside()
  call sub()
contains
  subroutine sub()
    use mhg_fa
    print '(i0,1x,f5.1,1x,a)', twice(4), twice(2.5), twice('xy')
  end subroutine
end subroutine
