! Interface blocks left without END INTERFACE: each is closed where the
! unit's CONTAINS or END comes.
module interface_block_unended
  interface
    subroutine s(a)
      real :: a
    end subroutine s
contains
  subroutine t(b)
    real :: b
    interface
      function f(x)
        real :: f, x
      end function f
  end subroutine t
  subroutine u(c)
    real :: c
    call s(c)
  end subroutine u
end module interface_block_unended

module interface_block_unended_2
  interface
    subroutine v(d)
      real :: d
    end subroutine v
end module interface_block_unended_2
