! One module's derived type reached through several USE paths, under
! other local names and in a contained procedure is one type; SEQUENCE
! types of one name and the same components in two modules are one type.
module tyc_base
  type pt
    integer :: i
    real :: x
  end type
  type sq
    sequence
    integer :: k
    real :: y
  end type
contains
  subroutine showpt(p)
    type(pt), intent(in) :: p
    print *, 'pt', p%i, p%x
  end subroutine
end module
module tyc_left
  use tyc_base
contains
  function mkl(i) result(r)
    integer :: i
    type(pt) :: r
    r = pt(i, 1.5)
  end function
end module
module tyc_right
  use tyc_base, only: rp => pt, showpt
contains
  subroutine showr(p)
    type(rp), intent(in) :: p
    call showpt(p)
  end subroutine
end module
module tyc_seq
  type sq
    sequence
    integer :: k
    real :: y
  end type
contains
  subroutine showsq(s)
    type(sq), intent(in) :: s
    print *, 'sq', s%k, s%y
  end subroutine
end module
program derived_type_identity_paths
  use tyc_left
  use tyc_right
  use tyc_base, only: sq, bp => pt
  use tyc_seq, only: showsq, sq2 => sq
  type(pt) :: a
  type(rp) :: b
  type(bp) :: c
  type(sq) :: s
  type(sq2) :: s2
  a = mkl(3)
  b = a
  c = b
  call showr(a)
  call showpt(mkl(4))
  call showr(c)
  s = sq(7, 2.5)
  s2 = s
  call showsq(s)
  call showsq(s2)
  call inner
contains
  subroutine inner
    use tyc_right, only: showr
    use tyc_base
    type(pt) :: d
    d = a
    call showr(d)
    call showr(mkl(9))
  end subroutine
end program
