module mesh_m
  implicit none
  integer, parameter :: wp = kind(1.0d0)
  type node
    real(wp) :: x(3)
    integer :: id, flags
  end type node
  type element
    type(node) :: nodes(4)
    real(wp) :: props(2)
    character(len=8) :: tag
  end type element
  type mesh
    type(element) :: el(5)
    integer :: nel, level
  end type mesh
contains
  function centroid(e) result(c)
    type(element), intent(in) :: e
    real(wp) :: c(3)
    integer :: k
    do k = 1, 3
      c(k) = sum(e%nodes%x(k))/size(e%nodes)
    end do
  end function centroid

  subroutine scale_mesh(m, f)
    type(mesh), intent(inout) :: m
    real(wp), intent(in) :: f(3)
    integer :: i, j
    do i = 1, m%nel
      do j = 1, 4
        m%el(i)%nodes(j)%x = m%el(i)%nodes(j)%x * f
      end do
    end do
  end subroutine scale_mesh
end module mesh_m

program nested_components
  use mesh_m
  implicit none
  type(mesh) :: m
  integer :: i, j
  real(wp) :: c(3), allx(4, 5)
  m%nel = 5
  do i = 1, 5
    do j = 1, 4
      m%el(i)%nodes(j)%x = (/ real(i + j, wp), real(i*j, wp), real(i - j, wp)*0.5_wp /)
      m%el(i)%nodes(j)%id = 10*i + j
    end do
    m%el(i)%props = (/ 1.0_wp*i, 2.0_wp/i /)
    write (m%el(i)%tag, '(a, i2.2)') 'E', i
  end do
  write (*, '(5i4)') m%el%nodes(2)%id
  write (*, '(5f6.1)') m%el%nodes(3)%x(2)
  write (*, '(5f8.3)') m%el%props(2)
  write (*, '(5(a, 1x))') m%el%tag
  write (*, '(5(a, 1x))') m%el(2:5:2)%tag(2:3)
  write (*, '(4i4)') m%el(3)%nodes%id
  write (*, '(a, f8.2)') 'sum x1:', sum(m%el(2)%nodes%x(1))
  allx = reshape((/ (m%el(i)%nodes%x(1), i = 1, 5) /), (/ 4, 5 /))
  write (*, '(4f6.1)') allx
  do i = 1, 5
    c = centroid(m%el(i))
    write (*, '(a, 3f8.3)') m%el(i)%tag, c
  end do
  call scale_mesh(m, (/ 2.0_wp, 0.5_wp, -1.0_wp /))
  write (*, '(3f8.2)') m%el(4)%nodes(1)%x, m%el(5)%nodes(4)%x
  m%el(1:3)%props(1) = m%el(3:5)%props(1) + m%el(1:3)%props(2)
  write (*, '(5f8.3)') m%el%props(1)
  where (m%el%props(1) > 3.0_wp) m%el%props(2) = -m%el%props(2)
  write (*, '(5f8.3)') m%el%props(2)
  write (*, '(a, 2i4)') 'maxloc id:', maxloc(m%el(4)%nodes%id), maxval(m%el%nodes(4)%id)
  write (*, '(a, i4)') 'count:', count(m%el%nodes(1)%x(3) >= 0.0_wp)
end program nested_components
