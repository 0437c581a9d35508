module label_generics
  implicit none
  interface show
    module procedure show_r, show_i
  end interface
contains
  character(len=7) function fr(x)
    real, intent(in) :: x
    write (fr, '(f7.2)') x
  end function
  character(len=4) function fi(k)
    integer, intent(in) :: k
    write (fi, '(i4)') k
  end function
  subroutine show_r(f, x)
    character(len=*), external :: f
    real, intent(in) :: x
    write (*, '(3a)') '{', f(x), '}'
  end subroutine
  subroutine show_i(f, k)
    character(len=*), external :: f
    integer, intent(in) :: k
    write (*, '(3a)') '{', f(k), '}'
  end subroutine
  subroutine maybe(x, f)
    real, intent(in) :: x
    character(len=*), external, optional :: f
    if (present(f)) then
      write (*, '(2a)') 'with ', f(x)
    else
      write (*, '(a)') 'without'
    end if
  end subroutine
  subroutine via_interface(g, x)
    interface
      function g(x)
        real, intent(in) :: x
        character(len=7) :: g
      end function
    end interface
    real, intent(in) :: x
    write (*, '(2a)') 'iface ', g(x)
  end subroutine
  subroutine sized(f, n, x)
    integer, intent(in) :: n
    character(len=n), external :: f
    real, intent(in) :: x
    write (*, '(3a,i3)') 'sized [', f(x), ']', len(f(x))
  end subroutine
end module label_generics
