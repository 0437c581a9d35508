! Namelist groups of objects whose storage or shape is known only at run
! time: dummy arguments (a scalar, an adjustable array, an assumed-shape
! array, a CHARACTER of assumed length), an automatic array, ALLOCATABLE
! and POINTER objects, one associated with a section whose elements are
! not adjacent, a derived-type dummy, an assumed-length CHARACTER array
! and a POINTER of derived type; each written to an internal file and
! read back.
program namelist_dynamic_objects
  type pt
    integer :: k
    real :: r(2)
  end type
  type(pt) :: t
  character(len=3) :: cs(2)
  integer, allocatable :: h(:,:)
  real, pointer :: p(:)
  integer, pointer :: q
  integer :: s, v(3), w(2, 2), v4(4)
  character(len=5) :: name
  allocate (h(2, 3), p(2:4), q)
  h = reshape((/1, 2, 3, 4, 5, 6/), (/2, 3/))
  p = (/1.5, 2.5, 3.5/)
  q = 9
  call heap(h, p, q)
  print '(6i3)', h
  print '(3f5.1)', p
  print '(i3)', q
  s = 4
  v = (/7, 8, 9/)
  w = reshape((/1, 2, 3, 4/), (/2, 2/))
  name = 'abc'
  call dummies(s, v, 3, w, name)
  print '(i3)', s
  print '(3i3)', v
  print '(4i3)', w
  print '(a)', '-' // name // '-'
  call automatic(3)
  call strided
  t%k = 1
  t%r = (/1.0, 2.0/)
  cs = (/'abc', 'def'/)
  call structures(t, cs, 2)
  v4 = (/1, 2, 3, 4/)
  call expressions(v4, 3)
  print '(4i3)', v4
  deallocate (h, p, q)
contains
  subroutine heap(h, p, q)
    integer, allocatable :: h(:,:)
    real, pointer :: p(:)
    integer, pointer :: q
    integer, allocatable :: g(:)
    real, pointer :: r
    character(len=200) :: text(10)
    namelist /dyn/ h, p, q
    namelist /own/ g, r
    write (text, nml=dyn)
    h = 0
    p = 0
    q = 0
    read (text, nml=dyn)
    text(1) = '&dyn h(2,3)=60 p(3)=-2.5 q=11 /'
    read (text, nml=dyn)
    allocate (g(0:2), r)
    text(1) = '&own g(0)=5 g(2)=6 r=0.25 /'
    g = 0
    read (text, nml=own)
    print '(3i3,f6.2)', g, r
    deallocate (g, r)
  end subroutine
  subroutine dummies(s, v, n, w, name)
    integer :: n, s, v(n), w(:,:)
    character(len=*) :: name
    character(len=200) :: text(10)
    namelist /arg/ s, v, w, name
    write (text, nml=arg)
    s = 0
    v = 0
    w = 0
    name = ' '
    read (text, nml=arg)
    text(1) = '&arg s=5 v(2:3)=1,2 w(1,2)=30 name(2:3)="xy" /'
    read (text, nml=arg)
  end subroutine
  subroutine automatic(n)
    integer :: n
    integer :: a(n, 2)
    character(len=40) :: text(5)
    namelist /auto/ a
    a = 0
    text(1) = '&auto a(2,2)=4, a(1:3,1)=1,2,3 /'
    read (text, nml=auto)
    print '(6i3)', a
  end subroutine
  subroutine strided
    integer, target :: arr(6)
    integer, pointer :: p(:)
    character(len=40) :: text(4)
    namelist /sec/ p
    arr = (/1, 2, 3, 4, 5, 6/)
    p => arr(1:5:2)
    write (text, nml=sec)
    arr = 0
    read (text, nml=sec)
    print '(6i3)', arr
    text(1) = '&sec p(2)=40,50 /'
    read (text, nml=sec)
    print '(6i3)', arr
  end subroutine
  subroutine structures(t, cs, n)
    type(pt) :: t
    integer :: n
    character(len=*) :: cs(n)
    type(pt), pointer :: tp
    character(len=200) :: text(20)
    namelist /dg/ t, cs, tp
    allocate (tp)
    tp%k = 3
    tp%r = 0.5
    write (text, nml=dg)
    t%k = 0
    read (text, nml=dg)
    text(1) = '&dg t%r(2)=4.5 cs(2)="zz" tp%k=8 /'
    read (text, nml=dg)
    print '(i3,2f5.1,1x,a,1x,a,i3)', t%k, t%r, cs(1), cs(2), tp%k
    deallocate (tp)
  end subroutine
  subroutine expressions(b, n)
    integer :: n, b(n+1)
    integer :: a(2*n)
    character(len=40) :: text(3)
    namelist /e/ a, b
    a = 0
    text(1) = '&e a(6)=9 b(4)=7 /'
    read (text, nml=e)
    print '(6i3)', a
  end subroutine
end program
