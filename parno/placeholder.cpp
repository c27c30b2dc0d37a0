// parno placeholder
