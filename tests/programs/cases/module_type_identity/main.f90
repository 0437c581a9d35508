! One module's type reached through two modules' files, renamed and in a
! contained procedure is one type; SEQUENCE types of one name and the same
! components in different units are one type.
program module_type_identity
  use tid_left
  use tid_right
  use tid_base, only: sq, bp => pt
  use tid_seq, only: showsq, sq2 => sq
  interface
    subroutine ext_sq(s)
      type sq
        sequence
        integer :: k
        real :: y
      end type
      type(sq) :: s
    end subroutine
  end interface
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
  call ext_sq(s2)
  call showsq(s2)
  call inner
contains
  subroutine inner
    use tid_right, only: showr
    use tid_base
    type(pt) :: d
    d = a
    call showr(d)
    call showr(mkl(9))
  end subroutine
end program
