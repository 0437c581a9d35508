! Two derived types of one name and the same components defined in
! different scoping units without SEQUENCE are different types.
module distinct_a
  type pa
    integer :: i
    real :: x
  end type
  type sq
    sequence
    integer :: k
  end type
contains
  subroutine showa(p)
    type(pa), intent(in) :: p
    print *, p%i, p%x
  end subroutine
  function mka(i) result(r)
    integer :: i
    type(pa) :: r
    r = pa(i, 0.5)
  end function
  subroutine showsq(s)
    type(sq), intent(in) :: s
    print *, s%k
  end subroutine
end module
module distinct_b
  type pa
    integer :: i
    real :: x
  end type
  type sq
    sequence
    integer :: k
  end type
contains
  subroutine showb(p)
    type(pa), intent(in) :: p
    print *, p%i, p%x
  end subroutine
end module
program distinct_units
  use distinct_a, only: showa, mka, showsq, qa => pa
  use distinct_b
  interface
    subroutine own(t)
      type lone
        integer :: n
      end type
      type(lone) :: t
    end subroutine
  end interface
  type lone
    integer :: n
  end type
  type(pa) :: w
  type(qa) :: u
  type(sq) :: s
  type(lone) :: e
  w = pa(3, 4.0)
  u = qa(1, 2.0)
  s = sq(5)
  e = lone(6)
  call showa(w)
  call showb(mka(2))
  call showb(u)
  w = mka(5)
  u = w
  w = u
  call showa(u)
  call showb(w)
  call showsq(s)
  call own(e)
end program
